import { accounts, requirePlatformAdmin } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

type Device = { user_id: number; platform: "ios" | "android"; active: boolean };

// The operator is the platform's first superuser; a few phones have the mobile app.
const store = defineSlice("admin-platform", () => ({
  superusers: new Set<number>([4]),
  devices: [
    { user_id: 1, platform: "ios", active: true },
    { user_id: 1, platform: "android", active: true },
    { user_id: 2, platform: "android", active: true },
    { user_id: 3, platform: "ios", active: false },
  ] as Device[],
  broadcasts: [] as Array<{ title: string; message: string; sent: number; at: string }>,
}));

function admins(req: StandinRequest): Reply {
  const { db, user: me } = requirePlatformAdmin(req);
  const supers = store(req.state).superusers;
  return json(
    db.users
      .filter((u) => u.is_platform_admin)
      .map((u) => ({ id: u.id, email: u.email, full_name: u.full_name, is_superuser: supers.has(u.id), is_self: u.id === me.id, is_active: u.is_verified })),
  );
}

function grant(req: StandinRequest): Reply {
  const { db } = requirePlatformAdmin(req);
  const email = text(bodyOf(req).email).trim().toLowerCase();
  if (!email) throw new HttpError(400, "Emailul este obligatoriu.", "validation_error");
  const user = db.users.find((u) => u.email.toLowerCase() === email);
  if (!user) throw new HttpError(404, "Nu există niciun cont cu acest email.", "not_found");
  user.is_platform_admin = true;
  return json({ email: user.email });
}

function target(req: StandinRequest) {
  const auth = requirePlatformAdmin(req);
  const user = auth.db.users.find((u) => u.id === Number(req.params.id) && u.is_platform_admin);
  if (!user) throw new HttpError(404, "Administratorul nu există.", "not_found");
  return { ...auth, target: user };
}

function revoke(req: StandinRequest): Reply {
  const { user: me, target: user, db } = target(req);
  if (user.id === me.id) throw new HttpError(400, "Nu îți poți revoca propriul acces.", "validation_error");
  if (store(req.state).superusers.has(user.id)) throw new HttpError(400, "Retrage întâi statutul de superuser.", "validation_error");
  if (db.users.filter((u) => u.is_platform_admin).length <= 1) throw new HttpError(400, "Platforma trebuie să rămână cu un administrator.", "validation_error");
  user.is_platform_admin = false;
  return noContent();
}

function setSuperuser(req: StandinRequest): Reply {
  const { user: me, target: user } = target(req);
  const supers = store(req.state).superusers;
  if (!supers.has(me.id)) throw new HttpError(403, "Doar un superuser poate schimba acest statut.", "forbidden");
  const value = bodyOf(req).is_superuser;
  if (typeof value !== "boolean") throw new HttpError(400, "Câmpul „is_superuser” lipsește.", "validation_error");
  if (!value && user.id === me.id) throw new HttpError(400, "Nu îți poți retrage propriul statut de superuser.", "validation_error");
  if (value) supers.add(user.id);
  else supers.delete(user.id);
  return json({ email: user.email, is_superuser: value });
}

function pushStats(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const active = store(req.state).devices.filter((d) => d.active);
  return json({
    total_active: active.length,
    ios: active.filter((d) => d.platform === "ios").length,
    android: active.filter((d) => d.platform === "android").length,
    users: new Set(active.map((d) => d.user_id)).size,
  });
}

function broadcast(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const body = bodyOf(req);
  const title = text(body.title).trim();
  const message = text(body.message).trim();
  if (!title) throw new HttpError(400, "Titlul este obligatoriu.", "validation_error");
  if (title.length > 100 || message.length > 300) throw new HttpError(400, "Titlu max 100, mesaj max 300 de caractere.", "validation_error");
  const s = store(req.state);
  const sent = s.devices.filter((d) => d.active).length;
  s.broadcasts.push({ title, message, sent, at: new Date().toISOString() });
  return json({ sent });
}

export function registerAdminPlatformRoutes(router: Router): void {
  router
    .get("/admin/platform-admins", admins)
    .post("/admin/platform-admins", grant)
    .delete("/admin/platform-admins/:id", revoke)
    .post("/admin/platform-admins/:id/superuser", setSuperuser)
    .get("/admin/push/stats", pushStats)
    .post("/admin/push/broadcast", broadcast);
}

/** Where the platform's alerts go when no recipient is set. */
export function platformSuperuserEmails(state: Parameters<typeof store>[0]): string[] {
  const supers = store(state).superusers;
  return accounts(state)
    .users.filter((u) => u.is_platform_admin && supers.has(u.id))
    .map((u) => u.email);
}
