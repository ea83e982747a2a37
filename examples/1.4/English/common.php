<?php

// Language definitions used by every page
$lang_common = array(

'lang_direction'	=>	'ltr',
'lang_encoding'	=>	'windows-1252',
'lang_identifier'	=>	'en',
'Forum'	=>	'Forum',
'Topics'	=>	'Topics',
'Posts'	=>	'Posts',
'Reply'	=>	'Reply',
'Search'	=>	'Search',
'Profile'	=>	'Profile',
'Logout'	=>	'Logout',
'Bad request'	=>	'Bad request. The link you followed is incorrect or outdated.',
'No permission'	=>	'You do not have permission to access this page.',
'Today'	=>	'Today',
'Yesterday'	=>	'Yesterday',
'Never'	=>	'Never',
'Size units'	=>	array('B', 'KiB', 'MiB', 'GiB'),

);
