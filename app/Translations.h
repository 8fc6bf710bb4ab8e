// Qt's own standard texts (file dialogs, edit-field menus, its own questions) in Chinese, from
// the translations that come with Qt.
#pragma once

class QObject;
class QTranslator;

// Installs Qt's Chinese translation, owned by owner; nullptr when it is not installed on this
// machine (the message boxes carry their own Chinese button texts either way).
QTranslator* InstallChineseTranslations(QObject* owner);
