<?php

// Language definitions used by every page
$lang_profile = array(

'Profile menu'	=>	'Profile menu',
'Username'	=>	'Username',
'Password'	=>	'Password',
'Email'	=>	'Email',
'Signature'	=>	'Signature',
'Avatar'	=>	'Avatar',
'Change pass'	=>	'Change password',
'Time zone'	=>	'Time zone',

);
