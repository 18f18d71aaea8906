// The clipboards' conversions between styled text and its other forms: a styled pickle's
// paragraphs are read into a field and written out as plain text, RTF, HTML or a styled-text
// array, and those forms are read into paragraphs that are pickled again.
#pragma once

// Gives the clipboards the conversions; start-up calls it once.
void RyFieldInstallClipboardTexts();
