Subject: <mail_subject>

<sender> from <board_title> has sent you a message:

-----------------------------------------------------------------------

<mail_message>

-----------------------------------------------------------------------

--
<board_mailer>
