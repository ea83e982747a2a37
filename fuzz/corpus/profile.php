<?php
/* The 'profile' pages: a block comment's 'quotes' count */
# a hash comment with 'quotes' too
$lang_profile = array(
'Profile menu'	=>	'Profile menu',
'Section essentials'	=>	'Essentials', 'Section personal' => 'Personal',
'Username and pass'	=>	"Username and password",	// double quotes: no word
'Email legend'	=>	'Enter a valid e-mail address',
'Signature'	=>	'Signature ); not the end',
'Open string'	=>	'this string runs past its line
'next' => 'picks up the apostrophe',
'Last'	=>	'x');
'After the end' => 'not read',
$lang_prof_reg = array(
'Time zone'	=>	array('UTC', 'UTC+01:00', 'UTC-05:30'),
'Backslash end'	=> 'ends in \
