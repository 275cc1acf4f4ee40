import { json } from "../http";
import type { Router } from "../router";

// The update manifest the download page reads for the version it shows.
export function registerDownloadRoutes(router: Router): void {
  router.get("/desktop/latest.json", () =>
    json({ version: "1.4.0", notes: "Import de migrare și portal client.", pub_date: "2026-12-15T10:00:00Z", platforms: {} }, 200, { "Cache-Control": "no-cache" }),
  );
}
