<?php

// Définitions de langue utilisées sur toutes les pages
$lang_profile = array(

'Profile menu'	=>	'Menu du profil',
'Username'	=>	'Nom d\'utilisateur',
'Password'	=>	'Mot de passe',
'Email'	=>	'Courriel',
'Signature'	=>	'Signature',
'Change pass'	=>	'Changer le mot de passe',
'Old option'	=>	'Ancienne option',

);
