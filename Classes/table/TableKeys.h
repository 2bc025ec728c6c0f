#pragma once

struct TableView;

// Keyboard play at the table: H hit, S stand, D double, P split, R surrender, I insurance (even
// money when that is the offer), N decline, Space deal or else rebet, digits pick a chip (1 the
// smallest). The back key (Backspace, Escape) stays the table's own.
namespace table_keys {

// The action button the key presses on this view (TableButtonTag), or 0 when the key names no
// button shown now.
int buttonFor(int keyCode, const TableView& view);
// The chip number (1 the smallest .. 6) the key picks, or 0 for another key.
int chipFor(int keyCode);

}  // namespace table_keys
