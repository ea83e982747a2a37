<?php

// ÊÚÑםÝÇÊ ÇבבÛÉ ÇבדÓÊÎÏדÉ Ýם ‗ב ÇבÕÝÍÇÊ
$lang_index = array(

'Moderated by'	=>	'ÇבדÔÑÝזה',
'Empty board'	=>	'ÇבדהÊÏל ÝÇÑÛ.',
'Newest user'	=>	'ÃÍÏË ÚÖז דÓÌב',
'Users online'	=>	'ÇבÃÚÖÇÁ ÇבדÊזÇÌÏזה',
'Board info'	=>	'דÚבזדÇÊ ÇבדהÊÏל',

);
