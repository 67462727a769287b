#pragma once

#include <QByteArray>

// The clipboard HTML envelope ("HTML Format"): a header of byte offsets
// (Version, StartHTML, EndHTML, StartFragment, EndFragment, optional
// SourceURL) in front of the page, with the fragment between markers.
namespace rovan {

// Wraps UTF-8 HTML in the envelope; sourceUrl is left out when empty.
QByteArray wrapHtml(const QByteArray &html, const QByteArray &sourceUrl = {});

// The HTML inside an envelope (from StartHTML to EndHTML); data that is no
// envelope comes back unchanged.
QByteArray unwrapHtml(const QByteArray &envelope);

} // namespace rovan
