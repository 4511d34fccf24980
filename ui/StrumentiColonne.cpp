/*
 * Shared helpers for the column-file windows: a default file chooser that just calls ScegliFile,
 * and a builder for open or save dialogs of .Bcl files. It also converts between std::filesystem
 * paths and QString using Qt's file-name encoding, and appends a failure reason to a message.
 */
#include "ui/StrumentiColonne.h"

#include <QFile>

namespace calvendo::ui {

QString ChiediFileConDialogo(QWidget* parent, const TDialogoFile& d) {
  return ScegliFile(parent, d);
}

TDialogoFile DialogoFileColonnare(bool salvataggio, const QString& titolo,
                                  const std::filesystem::path& cartella,
                                  const QString& nomeOggetto) {
  TDialogoFile d;
  d.Salvataggio = salvataggio;
  d.Titolo = titolo;
  // Only the label differs between open and save; both filters match .Bcl and .bcl.
  d.Filtro = salvataggio ? QStringLiteral("Bcl file (*.Bcl *.bcl)")
                         : QStringLiteral("File Colonnare (*.Bcl *.bcl)");
  d.Estensione = QStringLiteral("Bcl");
  d.Cartella = TestoPercorso(cartella);
  d.NomeOggetto = nomeOggetto;
  d.SoloQt = true;
  return d;
}

QString TestoPercorso(const std::filesystem::path& p) {
  // decodeName and encodeName in PercorsoDaTesto are counterparts, so a path converted to text and
  // back gives the same bytes.
  return QFile::decodeName(p.c_str());
}

std::filesystem::path PercorsoDaTesto(const QString& testo) {
  return std::filesystem::path(QFile::encodeName(testo).toStdString());
}

QString ConMotivo(const QString& messaggio, const std::string& motivo) {
  // With no reason, the message is returned alone, without the two trailing line breaks.
  if (motivo.empty()) return messaggio;
  return messaggio + QStringLiteral("\n\n") + QString::fromStdString(motivo);
}

}  // namespace calvendo::ui
