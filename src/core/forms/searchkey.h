#pragma once
// Search boxes and dictionary names drop, as they are typed or pasted, the signs that would change
// a LIKE pattern or a statement: ! % & ' , = ? [ \ ] ^ " @.

class QLineEdit;

namespace jxc {

void refuseSearchSigns(QLineEdit* edit);

}  // namespace jxc
