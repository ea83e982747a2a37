<?php

$lang_index = array(

'Topics'				=>	'Topics',
'Moderated by'			=>	'Moderated by',
'Link to'				=>	'Link to',	// As in "Link to http://example.com"
'Empty board'			=>	'',
'Newest user'			=>	'Newest registered user: ',
);
