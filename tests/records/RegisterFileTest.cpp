// A register file in trouble: missing, newer, damaged, someone else's,
// read-only, on a full disk, locked by another program; and a server that
// cannot be reached. Each says so, and nothing recorded is lost.

#include "RegisterTestSupport.h"
#include "support/SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

QString errorOfOpen(const QString &Location)
{
    return errorOf([&] { TRegister::Open(Location); });
}

TNewCertificate certificate(const QString &Name)
{
    TNewCertificate c;
    c.Series = QStringLiteral("АБ");
    c.FullName = Name;
    return c;
}

// A register at Path with blanks АБ 000001 ... 000100 and Count certificates.
void makeRegister(const QString &Path, int Count)
{
    auto reg = TRegister::Open(Path);
    reg->AddBlanks(QStringLiteral("АБ"), QStringLiteral("000001"), QStringLiteral("000100"));
    for (int i = 0; i < Count; ++i)
        reg->Record(certificate(QStringLiteral("Ученик %1").arg(i)));
}

class RegisterFile : public ::testing::Test {
protected:
    QString Path(const QString &Name = QStringLiteral("register.sqlite")) const { return Folder.filePath(Name); }
    QTemporaryDir Folder;
};

} // namespace

TEST_F(RegisterFile, OpensMissingAndEmptyFilesAndMakesTheDefaultFolderOnFirstUse)
{
    makeRegister(Path(), 1);
    QFile(Path(QStringLiteral("empty.sqlite"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(TRegister::Open(Path(QStringLiteral("empty.sqlite")))->NextFree(QStringLiteral("АБ")), std::nullopt);
    EXPECT_EQ(errorOfOpen(Path(QStringLiteral("no/such/register.sqlite"))),
              QStringLiteral("Папка %1 для файла реестра не существует.").arg(Path(QStringLiteral("no/such"))));
    EXPECT_EQ(errorOfOpen(Folder.path()), QStringLiteral("%1 не является файлом: реестр не открыт.").arg(Folder.path()));

    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Path(QStringLiteral("data")).toLocal8Bit());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_TRUE(folder.startsWith(Path(QStringLiteral("data"))));
    EXPECT_FALSE(QDir(folder).exists());
    {
        auto reg = TRegister::Open(QString());
        EXPECT_EQ(reg->Where(), folder + QStringLiteral("/register.sqlite"));
    }
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/register.sqlite")));
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
}

TEST_F(RegisterFile, ANewerDamagedOrForeignFileIsRefusedUntouched)
{
    makeRegister(Path(), 2);
    TRawConnection(Path()).Exec(QStringLiteral("UPDATE register_schema SET version = 5"));
    const QByteArray newer = fileBytes(Path());
    EXPECT_EQ(errorOfOpen(Path()),
              QStringLiteral("Реестр %1 создан более новой версией программы (версия схемы 5, эта программа знает "
                             "версии до 4); реестр не изменён, обновите программу.")
                  .arg(Path()));
    EXPECT_EQ(fileBytes(Path()), newer);

    const QString damaged = Path(QStringLiteral("damaged.sqlite"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("Серия,Номер\n").repeated(400));
    file.close();
    const QByteArray garbage = fileBytes(damaged);
    EXPECT_EQ(errorOfOpen(damaged),
              QStringLiteral("Файл %1 не является базой данных реестра или повреждён; файл оставлен как есть.")
                  .arg(damaged));
    EXPECT_EQ(fileBytes(damaged), garbage);

    const QString foreign = Path(QStringLiteral("foreign.sqlite"));
    TRawConnection(foreign).Exec(QStringLiteral("CREATE TABLE contacts (name TEXT)"));
    const QByteArray other = fileBytes(foreign);
    EXPECT_EQ(errorOfOpen(foreign),
              QStringLiteral("Файл %1 — база данных другой программы, а не реестр; файл оставлен как есть.").arg(foreign));
    EXPECT_EQ(fileBytes(foreign), other);
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files),
              (QStringList{"damaged.sqlite", "foreign.sqlite", "register.sqlite"}));
}

TEST_F(RegisterFile, AReadOnlyFileIsListedButTakesNoChanges)
{
    makeRegister(Path(), 3);
    ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = fileBytes(Path());
    {
        auto reg = TRegister::Open(Path());
        EXPECT_EQ(reg->List().size(), 3);
        EXPECT_EQ(reg->NextFree(QStringLiteral("АБ")), QStringLiteral("000004"));
        const QString refused = QStringLiteral("Файл реестра %1 защищён от записи: изменения не сохранены.").arg(Path());
        EXPECT_EQ(errorOf([&] { reg->Record(certificate(QStringLiteral("Новый"))); }), refused);
        EXPECT_EQ(errorOf([&] { reg->AddBlanks(QStringLiteral("ВГ"), QStringLiteral("1"), QStringLiteral("2")); }), refused);
        EXPECT_EQ(errorOf([&] { reg->Void(QStringLiteral("АБ"), QStringLiteral("000001"), QStringLiteral("брак")); }),
                  refused);
    }
    EXPECT_EQ(fileBytes(Path()), before);

    // An old read-only register cannot be brought up to date.
    const QString old = Path(QStringLiteral("old.sqlite"));
    {
        TRawConnection raw(old);
        for (const QString &statement : firstSchemaVersion(TBackend::Sqlite))
            raw.Exec(statement);
    }
    ASSERT_TRUE(QFile::setPermissions(old, QFile::ReadOwner));
    EXPECT_EQ(errorOfOpen(old),
              QStringLiteral("Файл реестра %1 защищён от записи, а его нужно обновить до версии этой программы.").arg(old));
}

TEST_F(RegisterFile, AFullDiskRefusesTheChangeAndKeepsWhatWasRecorded)
{
    TSmallFileSystem fs(512 * 1024);
    if (!fs.Mounted())
        GTEST_SKIP() << fs.SkipReason().toStdString();
    const QString path = fs.FilePath(QStringLiteral("register.sqlite"));
    makeRegister(path, 5);
    fs.Fill(0);
    // Opening may already fail (the write-ahead log's shared memory needs a
    // file of its own), else the change does.
    EXPECT_EQ(errorOf([&] {
                  auto reg = TRegister::Open(path);
                  TNewCertificate big = certificate(QStringLiteral("Большой"));
                  for (int i = 0; i < 40; ++i)
                      big.Values.insert(QStringLiteral("edit_%1").arg(i), QString(2000, u'ж'));
                  reg->Record(big);
              }),
              QStringLiteral("Нет места на диске для файла реестра %1: изменения не сохранены.").arg(path));
    QFile::remove(fs.FilePath(QStringLiteral("filler")));
    auto reg = TRegister::Open(path);
    EXPECT_EQ(reg->List().size(), 5);
    EXPECT_EQ(reg->Record(certificate(QStringLiteral("После"))).Number, QStringLiteral("000006"));
}

TEST_F(RegisterFile, AFileLockedByAnotherProgramWaitsThenSaysSo)
{
    makeRegister(Path(), 2);
    auto reg = TRegister::Open(Path());
    {
        TRawConnection other(Path());
        other.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
        EXPECT_EQ(errorOf([&] { reg->Record(certificate(QStringLiteral("Ждущий"))); }),
                  QStringLiteral("Файл реестра %1 занят другой программой дольше 5 с: изменения не сохранены, "
                                 "повторите позже.")
                      .arg(Path()));
        other.Exec(QStringLiteral("ROLLBACK"));
    }
    EXPECT_EQ(reg->Record(certificate(QStringLiteral("Ждущий"))).Number, QStringLiteral("000003"));
    EXPECT_EQ(reg->List().size(), 3);
}

TEST(RegisterServer, AnUnreachableServerIsNamedWithoutItsPassword)
{
    const QString message =
        errorOfOpen(QStringLiteral("postgresql://school:secret@localhost:5999/register?host=/nonexistent-rud-folder"));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Не удаётся подключиться к реестру "
                                                  "postgresql://school@localhost:5999/register?host=/nonexistent-rud-folder: ")))
        << qPrintable(message);
    EXPECT_FALSE(message.contains(QStringLiteral("secret"))) << qPrintable(message);
    EXPECT_EQ(errorOfOpen(QStringLiteral("postgres://school@localhost")),
              QStringLiteral("Неверный адрес реестра postgres://school@localhost: нужен вид "
                             "postgresql://пользователь@сервер:порт/база."));
}
