<?php

// ЪкбэнЧЪ ЧсслЩ ЧсугЪЮЯуЩ нэ пс ЧсенЭЧЪ
$lang_profile = array(

'Profile menu'	=>	'оЧЦуЩ Чсусн ЧсдЮеэ',
'Username'	=>	'Чгу ЧсугЪЮЯу',
'Password'	=>	'псуЩ Чсубцб',
'Email'	=>	'ЧсШбэЯ ЧсХспЪбцфэ',
'Signature'	=>	'ЧсЪцоэк',
'Avatar'	=>	'ЧсецбЩ ЧсбувэЩ',
'Old option'	=>	'ЮэЧб оЯэу',

);
