Subject: <mail_subject>

<sender> de <board_title> vous a envoyé un message :

-----------------------------------------------------------------------

<mail_message>

-----------------------------------------------------------------------

--
<board_mailer>
