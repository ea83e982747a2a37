Subject: Change email address requested

Hello <username>,

You have requested to have a new email address assigned to your account at
<base_url>. To use it, visit the page:

<activation_url>

--
<board_mailer>
(Do not reply to this message)
