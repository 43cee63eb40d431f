#pragma once

// The keys of HTML panes ("html") and thumbnail strips ("list_img"), and the
// keys by which trees and labels link themselves to a pane.

#include "skKeyTable.h"

const TKeyTable &HtmlKeys();
const TKeyTable &ListImgKeys();

// The default font of a pane's documents: "font_name" and "font_size" of
// panes and of HTML grids.
void KeyFontName(const RKeyTarget &target, const QString &value);
void KeyFontSize(const RKeyTarget &target, const QString &value);

// "link_html" of a tree and of an extended tree, "html_title" of a label.
void KeyTreeLinkHtml(const RKeyTarget &target, const QString &value);
void KeyTreeExLinkHtml(const RKeyTarget &target, const QString &value);
void KeyLabelHtmlTitle(const RKeyTarget &target, const QString &value);
