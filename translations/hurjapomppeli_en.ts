<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fi">
<context>
    <name>HurjaPomppeli</name>
    <message>
        <source>Tuntematon virhe</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>TfrmAsetus</name>
    <message>
        <source>Yksittäisen pelin asetukset</source>
        <translation>Single game settings</translation>
    </message>
    <message>
        <source>Painalluksia ratkaisuun</source>
        <translation>Taps to solve</translation>
    </message>
    <message>
        <source>Aikaa alussa</source>
        <translation>Starting time</translation>
    </message>
    <message>
        <source>Lisäaikaa/näpäys</source>
        <translation>Bonus time per tap</translation>
    </message>
    <message>
        <source>Aikaraja</source>
        <translation>Time limit</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TfrmHelp</name>
    <message>
        <source>Pelin ideana on tyhjentää lauta numeroista. 
Kun napautat hiirellä ruutua, jokainen 
ympäröivä ruutu (ei vinosti) vähenee yhdellä. 
Et voi napauttaa ruutua, jonka ympäristössä 
on jo tyhjä ruutu. Peli loppuu, jos saat 
tyhjennettyä laudan tai laillisia siirtoja ei ole 
enää jäljellä. 

Uusi pelisarja -  aloittaa sarjan pelejä. Jos 
ratkaiset kentän pääset, vaikeampaan.
Highscore lista.

Yksittäinen peli - aloittaa yksittäisen pelin. 
Pelin vaikeutta voit ja
mahdollisia aikarajoituksia voit säätää 
&quot;Asetukset&quot; -napilla.

</source>
        <translation>The aim of the game is to clear the board of 
numbers. When you click a tile, each tile 
next to it (not diagonally) goes down by one. 
You cannot click a tile that already has an 
empty tile next to it. The game ends when 
you have cleared the board or when no legal 
moves are left. 

New series - starts a series of games. Clear 
a board and you move on to a harder one. 
The best series make the high scores.

Single game - starts a single game. Set its 
difficulty and an optional time limit with 
the &quot;Settings&quot; button.


</translation>
    </message>
    <message>
        <source>Nuoli</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>Napautettava ruutu, 1</source>
        <translation>Tile to click, 1</translation>
    </message>
    <message>
        <source>Tyhjä ruutu</source>
        <translation>Empty tile</translation>
    </message>
    <message>
        <source>Ruutu, %1</source>
        <translation>Tile, %1</translation>
    </message>
    <message>
        <source>Peliohjeet</source>
        <translation>How to play</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>*Click*</source>
        <translation>*Click*</translation>
    </message>
    <message>
        <source>Laiton siirto (tyhjä)</source>
        <translation>Illegal move (empty)</translation>
    </message>
    <message>
        <source>Laiton siirto</source>
        <translation>Illegal move</translation>
    </message>
</context>
<context>
    <name>TfrmHighscore</name>
    <message>
        <source>%1. %2, %3</source>
        <translation>%1. %2, %3</translation>
    </message>
    <message>
        <source>Parhaat pelisarjat</source>
        <translation>High scores</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TfrmNewscore</name>
    <message>
        <source>Pääsit listalle!</source>
        <translation>You made the list!</translation>
    </message>
    <message>
        <source>Pääsit kuin pääsitkin listalle! Siis anna tietosi...</source>
        <translation>You made the list! So, who are you...</translation>
    </message>
    <message>
        <source>Muotokuva</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Nimi:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Tulos:</source>
        <translation>Score:</translation>
    </message>
    <message>
        <source>Sija:</source>
        <translation>Rank:</translation>
    </message>
    <message>
        <source>Nimi</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Tulos: %1</source>
        <translation>Score: %1</translation>
    </message>
    <message>
        <source>Sija: %1</source>
        <translation>Rank: %1</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>[Nimi]</source>
        <translation>[Name]</translation>
    </message>
</context>
<context>
    <name>TfrmPomppeli</name>
    <message>
        <source>Uusi pelisarja</source>
        <translation>New series</translation>
    </message>
    <message>
        <source>Keskeytä sarja</source>
        <translation>End series</translation>
    </message>
    <message>
        <source>Yksittäinen peli</source>
        <translation>Single game</translation>
    </message>
    <message>
        <source>Keskeytä peli</source>
        <translation>End game</translation>
    </message>
    <message>
        <source>Onnistuit.</source>
        <translation>You cleared the board!</translation>
    </message>
    <message>
        <source>Ei laillisia siirtoja jäljellä.</source>
        <translation>No legal moves left.</translation>
    </message>
    <message>
        <source>Hävisit, koska aika loppui.</source>
        <translation>Time is up. You lost.</translation>
    </message>
    <message>
        <source>Mikähän lienee syynä, mutta Pomppeli.SCR ei tallennu...</source>
        <translation>Pomppeli.SCR will not save, for some reason or other...</translation>
    </message>
    <message>
        <source>tyhjä</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>Rivi %1, sarake %2: %3</source>
        <translation>Row %1, column %2: %3</translation>
    </message>
    <message>
        <source>vasemmalla %1</source>
        <translation>left %1</translation>
    </message>
    <message>
        <source>ylhäällä %1</source>
        <translation>above %1</translation>
    </message>
    <message>
        <source>oikealla %1</source>
        <translation>right %1</translation>
    </message>
    <message>
        <source>alhaalla %1</source>
        <translation>below %1</translation>
    </message>
    <message>
        <source>Naapurit: %1</source>
        <translation>Neighbors: %1</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>Kenttä %1, pisteitä %2.</source>
        <translation>Board %1, score %2.</translation>
    </message>
    <message>
        <source>Pelisarja alkoi. %1 %2</source>
        <translation>Series started. %1 %2</translation>
    </message>
    <message>
        <source>Yksittäinen peli alkoi.</source>
        <translation>Single game started.</translation>
    </message>
    <message>
        <source>Yksittäinen peli alkoi. Aikaa %1 sekuntia.</source>
        <translation>Single game started. %1 seconds on the clock.</translation>
    </message>
    <message>
        <source>Pisteitä %1, aikaa %2. %3.</source>
        <translation>Score %1, time %2. %3.</translation>
    </message>
    <message>
        <source>Pisteitä %1. %2.</source>
        <translation>Score %1. %2.</translation>
    </message>
    <message>
        <source>Pisteitä:</source>
        <translation>Score:</translation>
    </message>
    <message>
        <source>Aikaa:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>Ulos</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Apua</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Parhaat pelisarjat</source>
        <translation>High scores</translation>
    </message>
    <message>
        <source>Asetukset</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Pelilauta</source>
        <translation>Game board</translation>
    </message>
    <message>
        <source>Pisteitä</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Aikaa</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Tietoja pelistä</source>
        <translation>About the game</translation>
    </message>
    <message>
        <source>Aikaa %1.</source>
        <translation>Time %1.</translation>
    </message>
    <message>
        <source>Tehty Qt:lla, pelaajien iloksi.</source>
        <translation>Made with Qt, for the joy of players.</translation>
    </message>
    <message>
        <source>Pelisarja päättyi, pisteitä %1.</source>
        <translation>Series over, score %1.</translation>
    </message>
    <message>
        <source>Peli päättyi, pisteitä %1.</source>
        <translation>Game over, score %1.</translation>
    </message>
    <message>
        <source>Laiton siirto. %1.</source>
        <translation>Illegal move. %1.</translation>
    </message>
    <message>
        <source>Reuna. %1.</source>
        <translation>Edge. %1.</translation>
    </message>
</context>
</TS>
