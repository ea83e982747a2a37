<?php

// Définitions de langue utilisées sur toutes les pages
$lang_common = array(

'lang_direction'	=>	'ltr',
'lang_encoding'	=>	'windows-1252',
'lang_identifier'	=>	'fr',
'Forum'	=>	'Forum',
'Topics'	=>	'Discussions',
'Posts'	=>	'Messages',
'Reply'	=>	'Répondre',
'Search'	=>	'Rechercher',
'Profile'	=>	'Profil',
'Logout'	=>	'Déconnexion',
'Bad request'	=>	'Mauvaise requête. Le lien que vous avez suivi est incorrect ou périmé.',
'No permission'	=>	'Vous n\'avez pas la permission d\'accéder à cette page.',
'Today'	=>	'Aujourd\'hui',
'Yesterday'	=>	'Hier',
'Never'	=>	'Jamais',
'Size units'	=>	array('o', 'Kio', 'Mio', 'Gio'),

);
