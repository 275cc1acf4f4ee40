import { describe, expect, it } from "vitest";
import type { Notification } from "@/lib/api/notifications";
import { notificationAge } from "./age";
import { unreadBadgeText } from "./badge";
import { createNewNotificationDetector } from "./new-item";
import { notificationTarget } from "./target";

const ORIGIN = "http://localhost:1430";

describe("where a notification leads", () => {
  it.each([
    ["an offer without action_url opens the offer list on it", { entity_type: "offer", entity_id: 7 }, "/oferte?highlight=7"],
    ["an action_url with a query is kept as is", { action_url: "/facturi?status=overdue", entity_type: "invoice", entity_id: 12 }, "/facturi?status=overdue"],
    ["an action_url without a query gets the highlight", { action_url: "/facturi/12", entity_type: "invoice", entity_id: 12 }, "/facturi/12?highlight=12"],
    ["an action_url of a type without a route is kept as is", { action_url: "/hr/concedii", entity_type: "leave", entity_id: 3 }, "/hr/concedii"],
    ["a proforma opens the proforma list on it", { entity_type: "proforma", entity_id: 3 }, "/proforme?highlight=3"],
    ["a contract without an id opens the list", { entity_type: "contract" }, "/contracte"],
    ["an invoice id is encoded", { entity_type: "invoice", entity_id: "a&b" }, "/facturi?highlight=a%26b"],
    ["an unknown type without action_url leads nowhere", { entity_type: "ticket", entity_id: 5 }, ""],
    ["a type named like an object property leads nowhere", { entity_type: "constructor", entity_id: 5 }, ""],
    ["nothing at all leads nowhere", {}, ""],
    ["an action_url to another host is not followed", { action_url: "//evil.example/x" }, ""],
    ["a backslash host trick is not followed", { action_url: "/\\evil.example" }, ""],
    ["an absolute URL is not followed", { action_url: "https://evil.example/facturi" }, ""],
    ["a script URL is not followed", { action_url: "javascript:alert(1)" }, ""],
    ["an action_url that normalises to another host is not followed", { action_url: "/..//localhost:3000/evil" }, ""],
    ["an unsafe action_url falls back to the record's list", { action_url: "//evil.example/x", entity_type: "offer", entity_id: 7 }, "/oferte?highlight=7"],
  ] as Array<[string, Partial<Notification>, string]>)("%s", (_name, item, expected) => {
    expect(notificationTarget(item, ORIGIN)).toBe(expected);
  });
});

describe("the unread badge", () => {
  it.each([
    [0, ""],
    [-1, ""],
    [undefined, ""],
    [1, "1"],
    [99, "99"],
    [100, "99+"],
    [4711, "99+"],
  ])("%s unread shows %j", (count, text) => {
    expect(unreadBadgeText(count)).toBe(text);
  });
});

describe("the age of a notification", () => {
  const now = Date.parse("2026-03-20T12:00:00Z");
  const ago = (ms: number) => new Date(now - ms).toISOString();
  it.each([
    ["a few seconds", ago(59_999), "acum"],
    ["a clock running ahead", ago(-30_000), "acum"],
    ["one minute", ago(60_000), "acum 1 min"],
    ["59 minutes", ago(59 * 60_000 + 59_000), "acum 59 min"],
    ["one hour", ago(3_600_000), "acum 1 h"],
    ["23 hours", ago(23 * 3_600_000 + 3_599_000), "acum 23 h"],
    ["a broken date", "not a date", ""],
  ])("%s", (_name, createdAt, expected) => {
    expect(notificationAge(createdAt, now)).toBe(expected);
  });

  it("from a day on shows the day and the short month in Romanian", () => {
    const text = notificationAge("2026-03-05T09:00:00Z", now);
    expect(text).toMatch(/^05 mar\.?$/);
  });
});

describe("spotting a new notification", () => {
  const item = (id: number, is_read = false): Notification => ({ id, title: `T${id}`, is_read, created_at: "2026-03-20T12:00:00Z" });

  it("stays quiet on the first answer, then answers each new unread top item once", () => {
    const detect = createNewNotificationDetector();
    expect(detect([item(1)])).toBeNull();
    expect(detect([item(1)])).toBeNull();
    expect(detect([item(2), item(1)])?.id).toBe(2);
    expect(detect([item(2), item(1)])).toBeNull();
    expect(detect([item(3, true), item(2)])).toBeNull();
    expect(detect([item(4), item(3, true)])?.id).toBe(4);
  });

  it("after an empty first feed, the first item that arrives is new", () => {
    const detect = createNewNotificationDetector();
    expect(detect([])).toBeNull();
    expect(detect([])).toBeNull();
    expect(detect([item(9)])?.id).toBe(9);
  });
});
