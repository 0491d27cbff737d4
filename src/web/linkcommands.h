#pragma once

class frmmain;

// The ten link commands: each stores its address in Ruvud::gStartURL, loads
// the browser window unless it is loaded, and shows it modeless and without
// an owner, in front of the other windows.
namespace Web {

void imglotto649_Click();
void imgpick3_Click();
void imgontario49_Click();
void imgsuper7_Click();
void imglottario_Click();
void mnuInternetResult_Click();
void mnuFileInternetEverWon_Click();
void mnuFileInternetAnalysis_Click();
void mnuFileInternetZodiac_Click();
void mnuFileCndInfo_Click();

// Connects each row of the link table to its trigger on `window`: the
// clicked() of a game panel's logo, the triggered() of a menu item.
void attach(frmmain& window);

} // namespace Web
