import { invokeService } from "./bridge";

function runsOnMac(): boolean {
  return typeof navigator !== "undefined" && /Macintosh|Mac OS X/.test(navigator.userAgent ?? "");
}

/**
 * The folder where this program's web view keeps its data. On macOS that is the
 * system web view's own folder; elsewhere the shell keeps it in its application data folder.
 */
export async function dataFolderPath(): Promise<string> {
  if (runsOnMac()) {
    const home = await invokeService<string>("path", "resolve_directory", { directory: "home" });
    return invokeService<string>("path", "join", { paths: [home, "Library", "WebKit", "ro.lom.erp", "WebsiteData"] });
  }
  return invokeService<string>("path", "resolve_directory", { directory: "appdata" });
}

/** Shows the data folder in the file manager; false on any failure. */
export async function revealDataFolder(): Promise<boolean> {
  try {
    const folder = await dataFolderPath();
    if (typeof folder !== "string" || folder === "") return false;
    await invokeService("opener", "reveal_item_in_dir", { paths: [folder] });
    return true;
  } catch {
    return false;
  }
}
