<?php

// Définitions de langue utilisées sur toutes les pages
$lang_index = array(

'Moderated by'	=>	'Modéré par',
'Link to'	=>	'Lien vers :',
'Empty board'	=>	'Le forum est vide.',
'Newest user'	=>	'Dernier membre inscrit',
'Who is online'	=>	'Qui est en ligne',

);
