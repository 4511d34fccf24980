// "Impostazioni del Tabulato": the layout of the plain column listing, the
// space between its boxes and its font. "Anteprima" shows a listing of all
// the slips with the settings on screen without keeping them; "OK" keeps them
// and saves the configuration.
#pragma once

#include <QDialog>
#include <QFont>
#include <functional>
#include <optional>

#include "document/Configurazione.h"
#include "ui/StampantiProgramma.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace calvendo {
class TContestoProgramma;
}
namespace calvendo::stampa {
class TStampaSchedine;
}

namespace calvendo::ui {

// A font of the configuration and back (the name cut to what the file holds).
QFont FontDaRecord(const TFontRecord& record);
TFontRecord RecordDaFont(const QFont& font, const TFontRecord& prima);
// "Courier New, 8 punti, grassetto".
QString DescrizioneFont(const TFontRecord& record);

// How the window asks for a font; tests answer. Nothing: cancelled.
using TSceltaFont = std::function<std::optional<QFont>(QWidget*, const QFont&)>;
std::optional<QFont> ScegliFont(QWidget* parent, const QFont& attuale, const QString& titolo);

class TFormImpostaTabulato final : public QDialog {
  Q_OBJECT
 public:
  // schedine: the slips the preview lists.
  TFormImpostaTabulato(TContestoProgramma& contesto, const stampa::TStampaSchedine& schedine,
                       QWidget* parent = nullptr);

  // The settings on screen.
  TImpTabulato Impostazioni() const;
  void accept() override;
  // The preview of the listing with the settings on screen. Pages drawn by
  // the last one (0: none).
  void Anteprima();
  int PagineAnteprima() const { return pagineAnteprima_; }

  TSceltaFont SceltaFont;

  QSpinBox* SpinOriz() const { return oriz_; }
  QSpinBox* SpinVert() const { return vert_; }
  QLabel* EtichettaFont() const { return etichettaFont_; }
  QPushButton* PulsanteCambia() const { return cambia_; }
  QPushButton* PulsanteAnteprima() const { return anteprima_; }

 private:
  void CambiaFont();

  TContestoProgramma& contesto_;
  const stampa::TStampaSchedine& schedine_;
  TFontRecord font_;
  int pagineAnteprima_ = 0;
  QSpinBox* oriz_ = nullptr;
  QSpinBox* vert_ = nullptr;
  QLabel* etichettaFont_ = nullptr;
  QPushButton* cambia_ = nullptr;
  QPushButton* anteprima_ = nullptr;
};

}  // namespace calvendo::ui
