#pragma once

#include <QtGlobal>

class QLabel;
class QWidget;

namespace rovan {

struct ControlSpec;

// A label's look from a stored highlight: back colour (&H00BBGGRR or a
// system colour), black text, bold and italic.
void paintLabel(QLabel *label, quint32 back, bool bold = false, bool italic = false);

// A white label with a single border, as slots and name boxes are drawn.
QLabel *borderedLabel(QWidget *parent, const ControlSpec &spec);

} // namespace rovan
