// The mesh model dialog's preview of the tooth-geometry model: the tooth pair drawn with its
// relief, following the fields as they are typed, and the reason in words when they give no teeth.
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QtTest>

#include "mesh_model_dlg.h"
#include "mesh_model_preview.h"
#include "tooth_pair_drawing.h"

using namespace kinevar;

namespace {

GearPairCase geometricCase() {
    GearPairCase c;
    c.meshModel = MeshModelKind::Geometric;
    return c;
}

QLineEdit* field(const QDialog& dialog, const char* key) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(key));
}

// Types `text` over a field as a user does, then lets the preview catch up at once instead of
// after its pause.
void retype(CMeshModelDlg& dialog, const char* key, const QString& text) {
    QLineEdit* edit = field(dialog, key);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QVERIFY(dialog.findChild<QTimer*>(QStringLiteral("previewTimer"))->isActive());
    dialog.flushPreview();
}

QImage picture(QWidget* widget) {
    return widget->grab().toImage();
}

}  // namespace

class MeshModelPreviewTest : public QObject {
    Q_OBJECT

private slots:
    // The drawing shows the relief magnified by a round factor, and says by how much; changing
    // the relief changes the drawing and, with a larger relief, the factor.
    void drawingFollowsTheReliefAndLabelsItsScale() {
        CMeshModelDlg dialog(geometricCase(), false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ToothPairDrawing* drawing = dialog.preview()->drawing();
        QVERIFY(drawing->isVisible());
        QCOMPARE(drawing->scaleLabel(), QStringLiteral("Sans correction de tête"));
        const QImage plain = picture(drawing);

        struct Step {
            const char* key;
            QString text;
            double scale;  // a quarter of the 4 mm module over the larger relief, rounded down
        };
        QImage before = plain;
        for (const Step& step :
             {Step{"pinionTipReliefUm", "20", 50.0}, Step{"wheelTipReliefUm", "60", 10.0},
              Step{"wheelTipReliefLength", "0.5", 10.0}}) {
            retype(dialog, step.key, step.text);
            QCOMPARE(dialog.preview()->problem(), QString());
            QCOMPARE(drawing->reliefScale(), step.scale);
            QVERIFY2(drawing->scaleLabel().contains(QStringLiteral("×%1").arg(step.scale)),
                     qPrintable(drawing->scaleLabel()));
            const QImage after = picture(drawing);
            QVERIFY2(after != before, step.key);
            before = after;
        }
        // The parabolic shape is a relief of its own.
        dialog.findChild<QComboBox*>(QStringLiteral("tipReliefShape"))->setCurrentIndex(1);
        dialog.flushPreview();
        QVERIFY(picture(drawing) != before);
    }

    // Fields that give no teeth show the reason, the run's own message, instead of the drawing;
    // sound fields bring the drawing back.
    void unsoundFieldsShowTheReason() {
        CMeshModelDlg dialog(geometricCase(), false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        struct Entry {
            const char* key;
            QString text;
            QString reason;  // the start of what the preview says
        };
        for (const Entry& entry :
             {Entry{"pinionTipReliefUm", "-3", "« Correction de tête, roue motrice"},
              Entry{"wheelTipReliefLength", "1.5", "« Longueur de correction, roue menée"},
              Entry{"toolDedendumCoef", "abc", "« Creux de l'outil"}}) {
            const QString kept = field(dialog, entry.key)->text();
            retype(dialog, entry.key, entry.text);
            const QString problem = dialog.preview()->problem();
            QVERIFY2(problem.startsWith(entry.reason), qPrintable(problem));
            QVERIFY2(problem.contains(entry.text), qPrintable(problem));
            QVERIFY(!dialog.preview()->drawing()->isVisible());
            retype(dialog, entry.key, kept);
            QCOMPARE(dialog.preview()->problem(), QString());
            QVERIFY(dialog.preview()->drawing()->isVisible());
        }
    }

    // Only the tooth-geometry model has a preview; the dialog of the others is as it was.
    void previewOnlyForTheToothGeometryModel() {
        CMeshModelDlg dialog(GearPairCase{}, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.preview()->isVisible());
        const int narrow = dialog.width();
        auto* model = dialog.findChild<QComboBox*>(QStringLiteral("meshModel"));
        model->setCurrentIndex(int(MeshModelKind::Geometric));
        QVERIFY(dialog.preview()->isVisible());
        QVERIFY(dialog.width() > narrow);
        model->setCurrentIndex(int(MeshModelKind::Periodic));
        QVERIFY(!dialog.preview()->isVisible());
        // Typing in a field of the other models asks nothing of the hidden preview.
        retypeWithoutPreview(dialog);
    }

private:
    static void retypeWithoutPreview(CMeshModelDlg& dialog) {
        QLineEdit* edit = field(dialog, "singleContactRatio");
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("0.6"));
        QVERIFY(!dialog.findChild<QTimer*>(QStringLiteral("previewTimer"))->isActive());
    }
};

QTEST_MAIN(MeshModelPreviewTest)
#include "mesh_model_preview_test.moc"
