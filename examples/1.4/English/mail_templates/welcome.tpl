Subject: Welcome to <board_title>!

Thank you for registering at <base_url>.

Your account details are:

Username: <username>
Password: <password>

--
<board_mailer>
(Do not reply to this message)
