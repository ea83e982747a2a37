$a=array(
$b = array(
'k' => array('', '', '\\', '\''),
// 'x' => 'y',
'k'=>'one','k'=>'two',
)  ;
);
$Upper = Array(
'no' => 'array',
