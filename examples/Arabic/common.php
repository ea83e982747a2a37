<?php

//  ⁄—Ì›«  «··€… «·„” Œœ„… ›Ì ﬂ· «·’›Õ« 
$lang_common = array(

'lang_direction'	=>	'rtl',
'lang_encoding'	=>	'windows-1256',
'lang_identifier'	=>	'ar',
'Forum'	=>	'«·„‰ œÏ',
'Topics'	=>	'«·„Ê«÷Ì⁄',
'Posts'	=>	'«·„‘«—ﬂ« ',
'Reply'	=>	'—œ',
'Search'	=>	'»ÕÀ',
'Profile'	=>	'«·„·› «·‘Œ’Ì',
'Logout'	=>	' ”ÃÌ· «·Œ—ÊÃ',
'Bad request'	=>	'ÿ·» €Ì— ’ÕÌÕ. «·—«»ÿ «·–Ì « »⁄ Â €Ì— ’ÕÌÕ √Ê ﬁœÌ„.',
'No permission'	=>	'·Ì” ·œÌﬂ ’·«ÕÌ… «·Ê’Ê· ≈·Ï Â–Â «·’›Õ….',
'Today'	=>	'«·ÌÊ„',
'Yesterday'	=>	'√„”',
'Never'	=>	'√»œ«',
'Pages'	=>	'«·’›Õ« :',
'Size units'	=>	array('»«Ì ', 'ﬂ.»«Ì ', '„.»«Ì ', 'Ã.»«Ì '),

);
