<?php

// Language definitions used by every page
$lang_index = array(

'Moderated by'	=>	'Moderated by',
'Link to'	=>	'Link to:',
'Empty board'	=>	'Board is empty.',
'Newest user'	=>	'Newest registered user',
'Who is online'	=>	'Who is online',

);
