import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, alice, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { navigationMock, renderPage, resetPageMocks } from "@/components/auth/test-support";
import { setHelpOverrides } from "@/lib/help/help-model";
import { HelpCenterPage } from "./help-center-page";

vi.mock("next/navigation", () => navigationMock());

const service = startTestService();

function serve({ transport = false, overrides = [] as unknown[] } = {}) {
  service.use(
    http.get(`${BROWSER_API}/docs/overrides`, () => HttpResponse.json(overrides)),
    http.get(`${BROWSER_API}/transport/modul/status`, () => HttpResponse.json({ enabled: transport })),
    http.get(`${BROWSER_API}/agricultura/modul/status`, () => HttpResponse.json({ enabled: false })),
  );
}

// The zones of the sidebar, each a collapsible header.
const zoneHeaders = () =>
  within(screen.getByRole("navigation", { name: "Ghiduri" }))
    .getAllByRole("button")
    .filter((b) => b.hasAttribute("aria-expanded"))
    .map((b) => b.textContent ?? "");

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  setHelpOverrides();
  useAuthStore.setState({ isHydrated: true });
});

describe("HelpCenterPage", () => {
  it("shows a visitor every module's guides but not the admin zone, with the counts over all articles", async () => {
    serve();
    renderPage(<HelpCenterPage />);
    const zones = zoneHeaders();
    expect(zones.some((z) => z.startsWith("Transport"))).toBe(true);
    expect(zones.some((z) => z.startsWith("Admin"))).toBe(false);
    expect(screen.getByText(/^129 pagini documentate · \d+ ghiduri detaliate, restul în completare$/)).toBeInTheDocument();
    expect(screen.getByRole("link", { name: /Intră în aplicație/ })).toHaveAttribute("href", "/login");
  });

  it("hides the transport guides from a company without the module, in the list and in the search", async () => {
    signIn();
    serve({ transport: false });
    renderPage(<HelpCenterPage />);
    await waitFor(() => expect(zoneHeaders().some((z) => z.startsWith("Transport"))).toBe(false));
    await userEvent.type(screen.getByPlaceholderText("Caută în ghid…"), "tahograf");
    expect(screen.getByText("0 rezultate")).toBeInTheDocument();
    expect(screen.getByText(/^129 pagini documentate/)).toBeInTheDocument();
  });

  it("shows the admin zone to a platform admin and an operator's override once it arrives", async () => {
    signIn({ ...alice, is_platform_admin: true });
    serve({ transport: true, overrides: [{ route: "/nir", title: "NIR rescris", blocks: [{ type: "lead", text: "Textul operatorului" }] }] });
    renderPage(<HelpCenterPage slug="nir" />);
    expect(await screen.findByRole("heading", { level: 1, name: "NIR rescris" })).toBeInTheDocument();
    expect(screen.getByText("Textul operatorului")).toBeInTheDocument();
    expect(zoneHeaders().some((z) => z.startsWith("Admin"))).toBe(true);
    expect(screen.getByRole("link", { name: /Înapoi în aplicație/ })).toHaveAttribute("href", "/dashboard");
    expect(screen.getByRole("heading", { name: "Mai ai întrebări despre nir rescris?" })).toBeInTheDocument();
  });

  it("marks a skeleton article and shows the home view for an unknown slug", () => {
    signIn({ ...alice, is_platform_admin: true });
    serve();
    const { unmount } = renderPage(<HelpCenterPage slug="admin-sync" />);
    expect(screen.getByText("Ghid în completare")).toBeInTheDocument();
    unmount();
    renderPage(<HelpCenterPage slug="nu-exista" />);
    expect(screen.getByRole("heading", { name: "Cu ce te putem ajuta?" })).toBeInTheDocument();
  });
});
