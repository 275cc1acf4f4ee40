import type { ReactElement } from "react";
import { fireEvent, screen, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, alice, notAnObject, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { PlatformAiPanel } from "./AiPanel";
import { PlatformOpenBankingPanel, PlatformSatellitePanel } from "./CredentialsPanels";
import { PlatformEmailPanel } from "./EmailPanel";
import { PlatformRecaptchaPanel } from "./RecaptchaPanel";
import { PlatformSmsPanel } from "./SmsPanel";
import { PlatformStripePanel } from "./StripePanel";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn({ ...alice, is_platform_admin: true });
});

const panels: [string, ReactElement, string, string][] = [
  ["SMS", <PlatformSmsPanel key="p" />, "/admin/platform-sms", "Salvează"],
  ["reCAPTCHA", <PlatformRecaptchaPanel key="p" />, "/admin/recaptcha", "Salvează"],
  ["SMTP", <PlatformEmailPanel key="p" />, "/admin/platform-email", "Salvează"],
  ["Stripe", <PlatformStripePanel key="p" />, "/admin/platform-stripe", "Salvează și conectează"],
  ["AI", <PlatformAiPanel key="p" />, "/admin/platform-ai", "Salvează"],
  ["satellite", <PlatformSatellitePanel key="p" />, "/admin/platform-satellite", "Salvează"],
  ["Open Banking", <PlatformOpenBankingPanel key="p" />, "/admin/platform-enablebanking", "Salvează"],
];

/** The panel's status read answering `status` with `body`; every write is recorded. */
function stub(path: string, status: number, body: object) {
  const writes: unknown[] = [];
  service.use(
    http.get(`${BROWSER_API}${path}`, () => HttpResponse.json(body, { status })),
    http.get(`${BROWSER_API}/admin/platform-ai/catalog`, () => HttpResponse.json([])),
    http.post(`${BROWSER_API}${path}`, async ({ request }) => {
      writes.push(await request.json());
      return HttpResponse.json({});
    }),
  );
  return writes;
}

describe("a settings panel saves only what it read", () => {
  it.each(panels)("%s: a failed read shows the service's message, offers no save and writes nothing", async (_name, panel, path, save) => {
    const writes = stub(path, 500, { detail: "Serviciul de configurare nu răspunde." });
    renderPage(panel);
    expect((await screen.findByRole("alert")).textContent).toBe("Serviciul de configurare nu răspunde.");
    expect(screen.queryByRole("button", { name: save })).toBeNull();
    expect(screen.queryByText("Inactiv")).toBeNull();
    expect(writes).toEqual([]);
  });

  it.each(panels)("%s: a failure without a message of its own shows the fallback, and a retry that reads again", async (_name, panel, path, save) => {
    let reads = 0;
    let broken = true;
    const writes: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}${path}`, () => {
        reads += 1;
        return broken ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json({ is_active: true, enabled: true });
      }),
      http.get(`${BROWSER_API}/admin/platform-ai/catalog`, () => HttpResponse.json([])),
      http.post(`${BROWSER_API}${path}`, async ({ request }) => {
        writes.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(panel);
    expect((await screen.findByRole("alert")).textContent).toBe("Eroare la încărcare.");
    broken = false;
    fireEvent.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    fireEvent.click(await screen.findByRole("button", { name: save }));
    await waitFor(() => expect(writes).toHaveLength(1));
    expect(reads).toBeGreaterThanOrEqual(2);
    expect(screen.queryByRole("alert")).toBeNull();
    // The stored switch came from the read, not from the form's defaults.
    const sent = writes[0] as { is_active?: boolean; enabled?: boolean };
    expect(sent.is_active ?? sent.enabled).toBe(true);
  });
});

describe("a settings panel whose read answered something that is not its settings", () => {
  // The service answers an object (its defaults) when nothing is stored: anything else is no answer.
  const cases = panels.flatMap(([name, panel, path, save]) => notAnObject.map(([shape, body]) => [name, shape, panel, path, save, body] as const));

  it.each(cases)("%s answered %s: the failure shows, no save is offered and nothing is written", async (_name, _shape, panel, path, save, body) => {
    const writes: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}${path}`, () => HttpResponse.json(body)),
      http.get(`${BROWSER_API}/admin/platform-ai/catalog`, () => HttpResponse.json([])),
      http.post(`${BROWSER_API}${path}`, async ({ request }) => {
        writes.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(panel);
    expect((await screen.findByRole("alert", {}, { timeout: 4000 })).textContent).toBe("Eroare la încărcare.");
    expect(screen.queryByRole("button", { name: save })).toBeNull();
    expect(screen.queryByText("Inactiv")).toBeNull();
    expect(writes).toEqual([]);
  });
});

describe("the AI panel without its model catalogue", () => {
  it("says the models could not be read, holds its save until they answer, then saves the stored model", async () => {
    let broken = true;
    const writes: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/admin/platform-ai`, () => HttpResponse.json({ is_active: true, default_model_id: "claude-pro", markup_percent: 40 })),
      http.get(`${BROWSER_API}/admin/platform-ai/catalog`, () =>
        broken ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json([{ model_id: "claude-pro", label: "Claude Pro", provider: "anthropic", tier: "pro", input_price_micros_per_mtok: 3_000_000, output_price_micros_per_mtok: 15_000_000, is_active: true }]),
      ),
      http.post(`${BROWSER_API}/admin/platform-ai`, async ({ request }) => {
        writes.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<PlatformAiPanel />);
    await screen.findByText("Nu am putut încărca modelele pentru „Model standard”.");
    const save = screen.getByRole("button", { name: "Salvează" }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    fireEvent.submit(save.closest("form")!);
    broken = false;
    fireEvent.click(screen.getAllByRole("button", { name: "Încearcă din nou" })[0]);
    await waitFor(() => expect(save.disabled).toBe(false));
    expect(screen.queryByRole("alert")).toBeNull();
    fireEvent.click(save);
    await waitFor(() => expect(writes).toHaveLength(1));
    expect((writes[0] as { default_model_id: string }).default_model_id).toBe("claude-pro");
  });
});
