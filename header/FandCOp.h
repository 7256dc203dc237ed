// Input dispatch: window events, function keys and cursor keys.
#ifndef KIRVAN_FANDCOP_H
#define KIRVAN_FANDCOP_H

// Handles at most one pending window event; 1 when it handled one, else 0.
int anyWindowEvents();
void FunctionKeyOperate(int keyChar);
void CursorKeyOperate(int keyChar);

#endif
