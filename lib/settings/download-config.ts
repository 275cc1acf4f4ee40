import { serviceOrigin } from "@/lib/api/api-base";

export interface DownloadConfig {
  manifestUrl: string;
  windowsUrl: string;
  macUrl: string;
  androidUrl: string;
  iosUrl: string;
}

/**
 * The five build-time settings of the download page. Each is read by its full name so the
 * build inlines it; an unset one falls back to the maker's host (the service's origin).
 */
export function downloadConfig(): DownloadConfig {
  const host = serviceOrigin();
  return {
    manifestUrl: process.env.NEXT_PUBLIC_UPDATE_MANIFEST || `${host}/desktop/latest.json`,
    windowsUrl: process.env.NEXT_PUBLIC_DOWNLOAD_WIN || `${host}/desktop/LOM-latest-x64-setup.exe`,
    macUrl: process.env.NEXT_PUBLIC_DOWNLOAD_MAC || `${host}/desktop/LOM-latest-universal.dmg`,
    androidUrl: process.env.NEXT_PUBLIC_DOWNLOAD_ANDROID || "https://play.google.com/store/apps/details?id=ro.lom.erp",
    // No iOS program yet: the badge waits until the build names its store page.
    iosUrl: process.env.NEXT_PUBLIC_DOWNLOAD_IOS || "",
  };
}
