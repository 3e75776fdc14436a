// The floor for the game's start-up: a bare Qt window of the game's size that
// loads the same ten pictures and paints the same board, with nothing else
// (no menu, icon, translations, accessibility or sets folder scan).

#include "board.h"
#include "zdkapi.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <random>

namespace {

class Board final : public QWidget {
public:
    explicit Board(const QString &setFile)
    {
        setWindowTitle(QStringLiteral("Zelki"));
        setFixedSize(794, 525);
        QString name;
        LoadCardsSet(setFile, m_images, name);
        LayoutBoard(m_board, 10, 12);
        std::mt19937 engine(1);
        DealCards(m_board, randomFrom(engine));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter canvas(this);
        canvas.fillRect(rect(), QColor(116, 84, 156));
        for (const auto &row : m_board)
            for (const TBoardCell &cell : row)
                canvas.drawImage(QPoint(cell.CardRect.Left, cell.CardRect.Top),
                                 m_images.at(cell.CardValue).image());
    }

private:
    TCardImages m_images;
    TBoard m_board;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Board board(QString::fromLocal8Bit(argv[1]));
    board.show();
    return app.exec();
}
