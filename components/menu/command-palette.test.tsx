import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { useAuthStore } from "@/lib/auth/store";
import { EARLY_SEARCH_SCRIPT } from "@/lib/ui/early-search";
import { OPEN_SEARCH_EVENT } from "@/lib/ui/window-events";
import { CommandPalette, commandPalettePanel, resetCommandPalette } from "./command-palette";

const push = vi.fn();
const search = vi.fn();
vi.mock("next/navigation", () => ({ usePathname: () => "/dashboard", useRouter: () => ({ push, replace: vi.fn() }) }));
vi.mock("@/lib/menu/use-module-switches", () => ({ useEnabledModules: () => ["transport"] }));
vi.mock("@/lib/api/search", () => ({ searchApi: { search: (...args: unknown[]) => search(...args) } }));

function renderPalette(onAskAssistant = vi.fn()) {
  const client = new QueryClient();
  render(
    <QueryClientProvider client={client}>
      <CommandPalette onAskAssistant={onAskAssistant} />
    </QueryClientProvider>,
  );
  return onAskAssistant;
}

describe("command palette", () => {
  // The panel is fetched on the first opening: fetched here once, its first test waits for the
  // palette's behaviour rather than for the module's compilation on a busy machine.
  beforeAll(() => commandPalettePanel.load());
  beforeEach(() => {
    resetCommandPalette();
    delete window.__lomEarlySearch;
    push.mockReset();
    search.mockReset();
    search.mockResolvedValue([]);
    useAuthStore.setState({
      accessToken: "t",
      user: { id: 1, email: "ana@firma.ro", is_platform_admin: false },
      companies: [{ id: 3, name: "Demo", permissions: [] }],
      selectedCompanyId: 3,
      isHydrated: true,
    });
  });

  it("opens on a press the page kept from before it listened, and takes it once", async () => {
    window.__lomEarlySearch = { pending: true, live: false };
    renderPalette();
    expect(await screen.findByRole("combobox")).toBeInTheDocument();
    expect(window.__lomEarlySearch).toEqual({ pending: false, live: true });
  });

  it("stays open when the layout around it is mounted afresh", async () => {
    const user = userEvent.setup();
    renderPalette();
    await user.keyboard("{Control>}k{/Control}");
    await screen.findByRole("combobox");
    cleanup();
    renderPalette();
    expect(await screen.findByRole("combobox")).toBeInTheDocument();
  });

  it("Ctrl+K opens it with 40 rows and the keyboard runs the selected one", async () => {
    const user = userEvent.setup();
    renderPalette();
    await user.keyboard("{Control>}k{/Control}");
    const input = await screen.findByPlaceholderText("Caută orice: pagini, acțiuni, clienți, facturi, produse...");
    await waitFor(() => expect(input).toHaveFocus());
    expect(screen.getAllByRole("option")).toHaveLength(40);
    await user.keyboard("{ArrowDown}{ArrowDown}{ArrowUp}{Enter}");
    expect(push).toHaveBeenCalledWith("/oferte");
    expect(screen.queryByRole("option")).toBeNull();
  });

  it("searches the service 180 ms after typing stops, with the hits after the menu", async () => {
    const user = userEvent.setup();
    search.mockResolvedValue([{ label: "Client Alfa SRL", type: "Client", sublabel: "RO123", href: "/clienti/9" }]);
    renderPalette();
    act(() => window.dispatchEvent(new Event(OPEN_SEARCH_EVENT)));
    const input = await screen.findByRole("combobox");
    await user.type(input, "alfa");
    const hit = await screen.findByText("Client Alfa SRL");
    expect(search).toHaveBeenCalledTimes(1);
    expect(search.mock.calls[0][0]).toBe("alfa");
    expect(screen.getByText("Client · RO123")).toBeInTheDocument();
    expect(hit.closest("[role=option]")).toHaveAttribute("aria-selected", "true");
  });

  it("hands a question to the assistant; with no rows it says it is searching, then that nothing was found", async () => {
    const user = userEvent.setup();
    const ask = renderPalette();
    act(() => window.dispatchEvent(new Event(OPEN_SEARCH_EVENT)));
    const input = await screen.findByRole("combobox");
    await user.type(input, "zzq");
    await user.click(await screen.findByText("Întreabă AI: „zzq”"));
    expect(ask).toHaveBeenCalledWith("zzq");

    act(() => window.dispatchEvent(new Event(OPEN_SEARCH_EVENT)));
    await user.type(await screen.findByRole("combobox"), "qx");
    expect(screen.getByText("Se caută...")).toBeInTheDocument();
    expect(await screen.findByText("Niciun rezultat.")).toBeInTheDocument();
  });

  describe("with the page's first script keeping presses", () => {
    // The script stays installed for the file, as it does for a page: each test starts it afresh.
    let early: NonNullable<Window["__lomEarlySearch"]> | undefined;
    function startEarlyScript() {
      if (!early) {
        new Function(EARLY_SEARCH_SCRIPT)();
        early = window.__lomEarlySearch!;
      }
      window.__lomEarlySearch = Object.assign(early, { pending: false, live: false, taken: undefined });
    }

    it("opens on a Ctrl+K that makes the page hydrate while the press is dispatched, and takes it once", async () => {
      startEarlyScript();
      // React hydrates at once on a press over markup not yet hydrated, inside the press's dispatch.
      const hydrate = () => renderPalette();
      document.addEventListener("keydown", hydrate, { once: true });
      document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "k", ctrlKey: true, bubbles: true }));
      expect(await screen.findByRole("combobox")).toBeInTheDocument();
      // The next press is the palette's own again: it closes.
      await userEvent.setup().keyboard("{Control>}k{/Control}");
      await waitFor(() => expect(screen.queryByRole("combobox")).toBeNull());
    });

    it.each([
      ["on the button drawn in its place", "copy", true],
      // WebKit's way when the copy comes during the release: to the pressed button, out of the page.
      ["to the pressed button, gone from the page", "pressed", true],
      ["elsewhere", "body", false],
    ] as const)("a press of the search button replaced under the pointer and released %s (%s) opens it: %s", async (_where, on, opens) => {
      startEarlyScript();
      renderPalette();
      const pressed = document.body.appendChild(Object.assign(document.createElement("button"), { textContent: "Caută..." }));
      pressed.setAttribute("data-open-search", "");
      pressed.dispatchEvent(new MouseEvent("mousedown", { bubbles: true, button: 0 }));
      const copy = pressed.cloneNode(true) as HTMLElement;
      pressed.replaceWith(copy);
      const target = { copy, pressed, body: document.body }[on];
      act(() => void target.dispatchEvent(new MouseEvent("mouseup", { bubbles: true, button: 0 })));
      if (opens) expect(await screen.findByRole("combobox")).toBeInTheDocument();
      else expect(screen.queryByRole("combobox")).toBeNull();
      copy.remove();
    });
  });
});
