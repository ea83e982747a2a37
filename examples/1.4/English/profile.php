<?php

// Language definitions used by every page
$lang_profile = array(

'Profile menu'	=>	'Profile menu',
'Username'	=>	'Username',
'Password'	=>	'Password',
'Email'	=>	'Email',
'Signature'	=>	'Signature',
'Change pass'	=>	'Change password',
'Old option'	=>	'Old option',

);
