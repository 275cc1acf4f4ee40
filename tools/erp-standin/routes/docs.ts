import { requireAuth } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

// The operators' rewrites of help articles, keyed by the article's route.
interface DocOverride {
  route: string;
  title: string;
  summary: string;
  blocks: unknown[];
  published: boolean;
  updated_at: string;
}

const docOverrides = defineSlice("docs", () => ({ rows: [] as DocOverride[] }));

function requirePlatformAdmin(req: StandinRequest): void {
  if (!requireAuth(req).user.is_platform_admin) throw new HttpError(403, "Necesită drept de super-admin.", "forbidden");
}

function routeOf(value: unknown): string {
  if (typeof value !== "string" || !value.startsWith("/") || value.length > 300) {
    throw new HttpError(400, "Câmpul route este invalid.", "validation_error");
  }
  return value;
}

function text(value: unknown, field: string): string {
  if (value === undefined || value === null) return "";
  if (typeof value !== "string" || value.length > 2000) throw new HttpError(400, `Câmpul ${field} este invalid.`, "validation_error");
  return value;
}

const view = ({ route, title, summary, blocks, published, updated_at }: DocOverride) => ({ route, title, summary, blocks, published, updated_at });

function publicList(req: StandinRequest): Reply {
  return json(docOverrides(req.state).rows.filter((o) => o.published).map(view));
}

function adminList(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  return json(docOverrides(req.state).rows.map(view));
}

function upsert(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const b = bodyOf(req);
  const route = routeOf(b.route);
  if (!Array.isArray(b.blocks) || b.blocks.some((block) => typeof block !== "object" || block === null)) {
    throw new HttpError(400, "Câmpul blocks este invalid.", "validation_error");
  }
  const row: DocOverride = {
    route,
    title: text(b.title, "title"),
    summary: text(b.summary, "summary"),
    blocks: b.blocks,
    published: b.published !== false,
    updated_at: new Date().toISOString(),
  };
  const db = docOverrides(req.state);
  db.rows = [...db.rows.filter((o) => o.route !== route), row];
  return json(view(row));
}

function remove(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const route = routeOf(req.query.get("route"));
  const db = docOverrides(req.state);
  const before = db.rows.length;
  db.rows = db.rows.filter((o) => o.route !== route);
  if (db.rows.length === before) throw new HttpError(404, "Nu există o modificare pentru această pagină.", "not_found");
  return noContent();
}

export function registerDocsRoutes(router: Router): void {
  router
    .get("/docs/overrides", publicList)
    .get("/admin/docs/overrides", adminList)
    .post("/admin/docs/override", upsert)
    .delete("/admin/docs/override", remove);
}
