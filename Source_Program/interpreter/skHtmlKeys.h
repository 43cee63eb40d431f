#pragma once

// The keys of HTML panes ("html") and thumbnail strips ("list_img"), and the
// keys by which trees and labels link themselves to a pane.

#include "skKeyTable.h"

const TKeyTable &HtmlKeys();
const TKeyTable &ListImgKeys();

// "link_html" of a tree and of an extended tree, "html_title" of a label.
void KeyTreeLinkHtml(const RKeyTarget &target, const QString &value);
void KeyTreeExLinkHtml(const RKeyTarget &target, const QString &value);
void KeyLabelHtmlTitle(const RKeyTarget &target, const QString &value);
