import type { ReactElement } from "react";
import { act, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, alice, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { DocsEditorPage } from "@/components/admin/docs/DocsEditorPage";
import { PlatformSmsPanel } from "@/components/admin/platform/services/SmsPanel";
import { ClientPortalSettingsPage } from "@/components/settings/portal/ClientPortalSettingsPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn({ ...alice, is_platform_admin: true });
});

type Screen = [string, () => ReactElement, { method: "post" | "patch"; path: string; read: string; answer: object }, string, (() => Promise<void>) | null];

const screens: Screen[] = [
  [
    "the portal settings",
    () => <ClientPortalSettingsPage />,
    { method: "patch", path: "/companies/current/settings", read: "/companies/current/settings", answer: { portal: { enabled: true, portal_slug: "firma-demo", display_name: "", welcome_message: "" }, branding: {} } },
    "Salvează modificările",
    null,
  ],
  ["the SMS admin", () => <PlatformSmsPanel />, { method: "post", path: "/admin/platform-sms", read: "/admin/platform-sms", answer: { is_active: true, sender: "LOM" } }, "Salvează", null],
  [
    "the docs editor",
    () => <DocsEditorPage />,
    { method: "post", path: "/admin/docs/override", read: "/admin/docs/overrides", answer: [] },
    "Salvează",
    async () => {
      const u = userEvent.setup();
      await u.type(await screen.findByPlaceholderText("Caută articol…"), "factur");
      await u.click(await screen.findByRole("button", { name: /Facturi: cum emiți o factură/ }));
    },
  ],
];

describe("two presses of a save in one tick", () => {
  it.each(screens)("%s sends one write", async (_name, page, { method, path, read, answer }, label, open) => {
    const writes: unknown[] = [];
    let release!: () => void;
    const answered = new Promise<void>((ok) => (release = ok));
    service.use(
      http.get(`${BROWSER_API}${read}`, () => HttpResponse.json(answer)),
      http[method](`${BROWSER_API}${path}`, async ({ request }) => {
        writes.push(await request.json());
        await answered;
        return HttpResponse.json(method === "patch" ? answer : {});
      }),
    );
    renderPage(page());
    await open?.();
    const button = await screen.findByRole("button", { name: label });
    await waitFor(() => expect(button).toBeEnabled());
    // Both presses land before React draws the busy button.
    act(() => {
      button.click();
      button.click();
    });
    await waitFor(() => expect(writes).toHaveLength(1));
    release();
    await waitFor(() => expect(screen.getByRole("button", { name: label })).toBeEnabled());
    expect(writes).toHaveLength(1);
  });
});
