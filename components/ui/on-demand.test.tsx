import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AssistantDockLauncher, assistantDock } from "@/components/assistant/assistant-dock-launcher";
import { UserMenu, userMenuDropdown } from "@/components/menu/user-menu";
import { InvoiceActionsMenu, invoiceActionsDropdown } from "@/components/invoices/InvoiceActionsMenu";
import { SalesDocumentMenu, salesDocumentDropdown } from "@/components/sales-documents/SalesDocumentMenu";
import { useCopilotStore } from "@/lib/assistant/store";
import { useAuthStore } from "@/lib/auth/store";
import { onDemand, useAfterFirstFrame, useLoadWhenIdle, type OnDemand } from "./on-demand";

vi.mock("next/navigation", () => ({ usePathname: () => "/dashboard", useRouter: () => ({ push: vi.fn(), replace: vi.fn(), refresh: vi.fn() }) }));

describe("pieces fetched on first use", () => {
  it("a fetch that failed is tried again on the next use, and a fetched piece is fetched once", async () => {
    const importer = vi.fn<() => Promise<{ ok: true }>>().mockRejectedValueOnce(new Error("chunk")).mockResolvedValue({ ok: true });
    const piece = onDemand(importer);
    await expect(piece.load()).rejects.toThrow("chunk");
    expect(piece.peek()).toBeUndefined();
    await expect(piece.load()).resolves.toEqual({ ok: true });
    await piece.load();
    expect(importer).toHaveBeenCalledTimes(2);
    expect(piece.peek()).toEqual({ ok: true });
  });

  it("a piece held back until the first frame shows once that frame is drawn, and not after an early unmount", async () => {
    const frames: FrameRequestCallback[] = [];
    const raf = vi.spyOn(window, "requestAnimationFrame").mockImplementation((cb) => frames.push(cb));
    const cancel = vi.spyOn(window, "cancelAnimationFrame");
    function Held() {
      return <p>{useAfterFirstFrame() ? "heavy" : "placeholder"}</p>;
    }
    try {
      const first = render(<Held />);
      expect(screen.getByText("placeholder")).toBeInTheDocument();
      act(() => frames.shift()!(0));
      expect(await screen.findByText("heavy")).toBeInTheDocument();
      first.unmount();

      render(<Held />).unmount();
      expect(cancel).toHaveBeenCalledWith(frames.length);
    } finally {
      raf.mockRestore();
      cancel.mockRestore();
    }
  });

  describe("pieces fetched ahead of use where the engine has no idle callback (the program's window)", () => {
    beforeEach(() => {
      vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"] });
      vi.stubGlobal("requestIdleCallback", undefined);
    });
    afterEach(() => {
      vi.unstubAllGlobals();
      vi.useRealTimers();
    });

    function Page({ pieces }: { pieces: readonly OnDemand<unknown>[] }) {
      useLoadWhenIdle(pieces);
      return null;
    }
    // Each frame, then the task the frame starts (the fake clock runs a 0 ms timer after 1 ms).
    const frames = (n: number) => {
      for (let i = 0; i < n; i++) {
        act(() => void vi.advanceTimersToNextFrame());
        act(() => void vi.advanceTimersByTime(1));
      }
    };

    it("start once the page's reads have answered and two frames were drawn, long before a second has passed", async () => {
      const importer = vi.fn(async () => ({ ok: true }));
      const client = new QueryClient();
      let answer: (rows: string[]) => void = () => undefined;
      void client.fetchQuery({ queryKey: ["rows"], queryFn: () => new Promise<string[]>((resolve) => (answer = resolve)) });
      render(
        <QueryClientProvider client={client}>
          <Page pieces={[onDemand(importer)]} />
        </QueryClientProvider>,
      );
      frames(10);
      expect(importer).not.toHaveBeenCalled();

      await act(async () => answer([]));
      frames(1);
      expect(importer).not.toHaveBeenCalled();
      frames(1);
      expect(importer).toHaveBeenCalledTimes(1);
      expect(performance.now()).toBeLessThan(300);
    });

    it.each([
      ["beside every page, outside the app's query cache, after two frames", false],
      ["with a read that never answers, after 3 s", true],
    ])("start %s", (_, hanging) => {
      const importer = vi.fn(async () => ({ ok: true }));
      const client = new QueryClient();
      const page = <Page pieces={[onDemand(importer)]} />;
      if (hanging) void client.fetchQuery({ queryKey: ["hangs"], queryFn: () => new Promise<never>(() => undefined) });
      render(hanging ? <QueryClientProvider client={client}>{page}</QueryClientProvider> : page);
      frames(1);
      expect(importer).not.toHaveBeenCalled();
      if (!hanging) {
        frames(1);
        expect(importer).toHaveBeenCalledTimes(1);
        return;
      }
      act(() => void vi.advanceTimersByTime(2_900));
      expect(importer).not.toHaveBeenCalled();
      act(() => void vi.advanceTimersByTime(200));
      frames(1);
      expect(importer).toHaveBeenCalledTimes(1);
    });

    it("load nothing once the page is gone", () => {
      const importer = vi.fn(async () => ({ ok: true }));
      render(<Page pieces={[onDemand(importer)]} />).unmount();
      frames(5);
      expect(importer).not.toHaveBeenCalled();
    });
  });

  describe("the first press after a fresh load", () => {
    beforeEach(() => {
      useCopilotStore.setState({ open: false, minimized: false, messages: [], queued: null });
      useAuthStore.setState({
        accessToken: "t",
        user: { id: 1, email: "ana@firma.ro", full_name: "Ana Pop", is_platform_admin: false },
        companies: [{ id: 3, name: "Demo", permissions: [] }],
        selectedCompanyId: 3,
        isHydrated: true,
      });
    });

    it("keeps the buttons as they are when their pieces arrive ahead of use, so a press under way is not lost", async () => {
      const user = userEvent.setup();
      render(
        <QueryClientProvider client={new QueryClient()}>
          <UserMenu />
          <AssistantDockLauncher />
          <InvoiceActionsMenu invoice={{ document_number: "FCT-0041" }} onAction={() => undefined} />
          <SalesDocumentMenu kind="proforma" document={{ document_number: "PRF-0007" }} onAction={() => undefined} />
        </QueryClientProvider>,
      );
      const buttons = ["Meniul utilizatorului", "Deschide asistentul AI", "Acțiuni FCT-0041", "Acțiuni PRF-0007"].map((name) => screen.getByRole("button", { name }));
      await act(async () => {
        await Promise.all([userMenuDropdown.load(), assistantDock.load(), invoiceActionsDropdown.load(), salesDocumentDropdown.load()]);
      });
      for (const button of buttons) expect(button).toBeInTheDocument();
      const menuButton = buttons[0];
      await user.click(menuButton);
      expect(await screen.findByRole("menuitem", { name: "Deconectează-te" })).toBeInTheDocument();
    });

    it("opens the user menu", async () => {
      const user = userEvent.setup();
      render(<UserMenu />);
      await user.click(screen.getByRole("button", { name: "Meniul utilizatorului" }));
      expect(await screen.findByRole("menuitem", { name: "Deconectează-te" })).toBeInTheDocument();
    });

    it("opens the assistant dock", async () => {
      const user = userEvent.setup();
      render(
        <QueryClientProvider client={new QueryClient()}>
          <AssistantDockLauncher />
        </QueryClientProvider>,
      );
      await user.click(screen.getByRole("button", { name: "Deschide asistentul AI" }));
      expect(await screen.findByPlaceholderText("Scrie o comandă sau o întrebare…")).toBeInTheDocument();
      act(() => useCopilotStore.getState().close());
      expect(await screen.findByRole("button", { name: "Deschide asistentul AI" })).toBeInTheDocument();
    });
  });
});
