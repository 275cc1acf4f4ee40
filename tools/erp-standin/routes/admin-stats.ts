import { readFileSync, statfsSync } from "node:fs";
import { cpus, freemem, loadavg, totalmem, uptime } from "node:os";
import { accounts, requirePlatformAdmin } from "../accounts/store";
import { json, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { presence } from "./presence";
import { vignetteOrders } from "./vignette-orders";

const LIVE_WINDOW_MS = 90_000;
const DAY_MS = 86_400_000;

/** The service's hourly aggregation, 90 days back; a smooth weekly rhythm, no randomness. */
function seedHistory() {
  const days = [];
  for (let i = 89; i >= 0; i -= 1) {
    const day = new Date(Date.now() - i * DAY_MS).toISOString().slice(0, 10);
    const weekday = new Date(`${day}T12:00:00Z`).getUTCDay();
    const busy = weekday === 0 || weekday === 6 ? 0.55 : 1;
    const trend = 1 + (89 - i) / 180;
    const visitors = Math.round((40 + 12 * Math.sin(i / 3)) * busy * trend);
    days.push({
      day,
      unique_visitors: visitors,
      unique_users: Math.round(visitors * 0.45),
      page_views: visitors * 6 + (i % 7) * 3,
      logins: Math.round(visitors * 0.6),
      new_tenants: i % 11 === 0 ? 1 : 0,
      new_users: i % 4 === 0 ? 2 : i % 9 === 0 ? 1 : 0,
    });
  }
  return days;
}

const store = defineSlice("admin-stats", () => ({
  history: seedHistory(),
  // Earlier today, before the stand-in started.
  today: {
    page_views: 184,
    logins: 9,
    peak_concurrent: 4,
    hourly: [0, 0, 0, 0, 0, 1, 3, 8, 14, 20, 22, 18, 15, 17, 19, 16, 11, 7, 4, 3, 2, 1, 0, 0],
    by_device: [
      { key: "desktop", count: 21 },
      { key: "mobile", count: 9 },
      { key: "tablet", count: 1 },
    ],
    top_tenants: [
      { key: "1", name: "Demo Construct SRL", count: 96 },
      { key: "2", name: "Agro Demo SRL", count: 31 },
    ],
  },
}));

function areaOf(path: string): string {
  if (path === "/" || path === "") return "landing";
  if (/^\/admin(\/|$)/.test(path)) return "admin";
  if (/^\/ajutor(\/|$)/.test(path)) return "help";
  if (/^\/(login|register|reset-password|verify-account)(\/|$)/.test(path)) return "auth";
  if (/^\/vinieta(\/|$)/.test(path)) return "vignette";
  if (/^\/(p|c|o|conta|factura|portal)(\/|$)/.test(path)) return "public";
  return "app";
}

function countBy(keys: string[]) {
  const counts = new Map<string, number>();
  for (const k of keys) counts.set(k, (counts.get(k) ?? 0) + 1);
  return [...counts].map(([key, count]) => ({ key, count })).sort((a, b) => b.count - a.count);
}

function userIdOf(req: StandinRequest, label: string): number | "" {
  if (!label) return "";
  const who = label.split(" · ")[0];
  const user = accounts(req.state).users.find((u) => u.full_name === who || u.email === who);
  return user ? user.id : "";
}

function live(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const s = store(req.state);
  const now = Date.now();
  const today = new Date().toISOString().slice(0, 10);
  const visitors = [...presence(req.state).values()];
  const active = visitors
    .filter((v) => now - Date.parse(v.at) <= LIVE_WINDOW_MS)
    .sort((a, b) => b.at.localeCompare(a.at))
    .map((v) => ({ visitor_id: v.vid, user_id: userIdOf(req, v.label), label: v.label, path: v.path, seconds_ago: Math.max(0, Math.round((now - Date.parse(v.at)) / 1000)) }));
  const seenToday = visitors.filter((v) => v.at.startsWith(today));
  const logged = active.filter((v) => v.user_id !== "").length;
  const hourly = [...s.today.hourly];
  for (const v of seenToday) hourly[new Date(v.at).getHours()] += v.navigations;
  const pages = countBy(seenToday.map((v) => v.path)).slice(0, 10).map((p) => ({ ...p, path: p.key }));
  return json({
    sessions: active.length,
    logged_users: logged,
    anon_visitors: active.length - logged,
    list: active,
    today: {
      page_views: s.today.page_views + seenToday.reduce((n, v) => n + v.navigations, 0),
      unique_visitors: 31 + seenToday.length,
      unique_users: 12 + seenToday.filter((v) => v.label).length,
      logins: s.today.logins,
      peak_concurrent: Math.max(s.today.peak_concurrent, active.length),
      hourly,
      by_device: s.today.by_device,
      by_area: countBy([...seenToday.map((v) => areaOf(v.path)), "app", "app", "app", "landing", "help"]),
      top_pages: pages,
      top_tenants: s.today.top_tenants,
    },
  });
}

function history(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const wanted = Math.max(1, Math.min(3650, Number(req.query.get("days")) || 90));
  const days = store(req.state).history.slice(-wanted);
  const total = (key: "unique_visitors" | "logins" | "new_tenants" | "new_users") => days.reduce((n, d) => n + d[key], 0);
  return json({ days, totals: { unique_visitors: total("unique_visitors"), logins: total("logins"), new_tenants: total("new_tenants"), new_users: total("new_users") } });
}

const PAID = new Set(["paid", "emitted"]);

function vignettes(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const wanted = Math.max(1, Math.min(365, Number(req.query.get("days")) || 30));
  const since = Date.now() - wanted * DAY_MS;
  const orders = vignetteOrders(req.state).orders.filter((o) => Date.parse(o.created_at) >= since);
  const paid = orders.filter((o) => PAID.has(o.status));
  const money = (values: string[]) => Math.round(values.reduce((n, v) => n + Number(v || 0), 0) * 100) / 100;
  const byDay = new Map<string, { day: string; orders: number; paid: number }>();
  for (const o of orders) {
    const day = o.created_at.slice(0, 10);
    const entry = byDay.get(day) ?? { day, orders: 0, paid: 0 };
    entry.orders += 1;
    if (PAID.has(o.status)) entry.paid += 1;
    byDay.set(day, entry);
  }
  return json({
    currency: orders[0]?.currency ?? "RON",
    totals: {
      orders: orders.length,
      paid: paid.length,
      pending: orders.filter((o) => o.status === "pending").length,
      revenue: money(paid.map((o) => o.total_price)),
      fees: money(paid.map((o) => o.service_fee)),
    },
    by_day: [...byDay.values()].sort((a, b) => a.day.localeCompare(b.day)),
    recent: [...orders]
      .sort((a, b) => b.created_at.localeCompare(a.created_at))
      .slice(0, 10)
      .map((o) => ({ plate_number: o.plate_number, duration_label: o.duration_label, total_price: Number(o.total_price), currency: o.currency, status: o.status })),
  });
}

function swap(): { total: number; percent: number } | null {
  try {
    const info = readFileSync("/proc/meminfo", "utf8");
    const kb = (name: string) => Number(new RegExp(`^${name}:\\s+(\\d+)`, "m").exec(info)?.[1] ?? 0) * 1024;
    const total = kb("SwapTotal");
    return total > 0 ? { total, percent: Math.round(((total - kb("SwapFree")) / total) * 100) } : null;
  } catch {
    return null;
  }
}

function server(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const cores = cpus().length || null;
  const load = loadavg();
  const total = totalmem();
  const used = total - freemem();
  let disk: { used: number; free: number; percent: number } | null = null;
  try {
    const fs = statfsSync("/");
    const size = fs.blocks * fs.bsize;
    const free = fs.bavail * fs.bsize;
    disk = { used: size - free, free, percent: size > 0 ? Math.round(((size - free) / size) * 100) : 0 };
  } catch {
    disk = null;
  }
  return json({
    cpu_percent: cores ? Math.min(100, Math.round((load[0] / cores) * 100)) : null,
    cpu_count: cores,
    load_avg: load.map((v) => Math.round(v * 100) / 100),
    mem: { used, total, percent: Math.round((used / total) * 100) },
    disk,
    swap: swap(),
    temperature_c: null,
    uptime_seconds: Math.round(uptime()),
  });
}

export function registerAdminStatsRoutes(router: Router): void {
  router
    .get("/admin/stats/live", live)
    .get("/admin/stats/history", history)
    .get("/admin/stats/vignettes", vignettes)
    .get("/admin/stats/server", server);
}
