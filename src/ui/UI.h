#pragma once
// Everything a window needs of the toolkit layer.
#include "ui/Application.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Keys.h"
#include "ui/Printer.h"
#include "ui/Utf8.h"
