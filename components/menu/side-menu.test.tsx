import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useAuthStore } from "@/lib/auth/store";
import { HIDDEN_MENU_KEY, saveHiddenMenuLabels } from "@/lib/menu/hidden-sections";
import type { MenuModule } from "@/lib/menu/types";
import { SideMenu } from "./side-menu";

let path = "/dashboard";
let modules: MenuModule[] = [];
vi.mock("next/navigation", () => ({ usePathname: () => path, useRouter: () => ({ push: vi.fn(), replace: vi.fn() }) }));
vi.mock("@/lib/menu/use-module-switches", () => ({ useEnabledModules: () => modules }));

function signIn(isPlatformAdmin = false) {
  useAuthStore.setState({
    accessToken: "t",
    user: { id: 1, email: "ana@firma.ro", full_name: "Ana Pop", is_platform_admin: isPlatformAdmin },
    companies: [{ id: 1, name: "Demo SRL", cui: "RO1", permissions: [] }],
    selectedCompanyId: 1,
    isHydrated: true,
  });
}

const menu = () => within(screen.getByRole("navigation", { name: "Meniu principal" }));

describe("side menu", () => {
  beforeEach(() => {
    localStorage.clear();
    path = "/dashboard";
    modules = ["transport"];
    signIn();
  });

  it("opens Transport for /transport/curse/42 and highlights no item", () => {
    path = "/transport/curse/42";
    render(<SideMenu />);
    expect(menu().getByRole("button", { name: "Transport" })).toHaveAttribute("aria-expanded", "true");
    expect(menu().getByRole("link", { name: "Curse" })).not.toHaveAttribute("aria-current");
    expect(screen.queryAllByRole("link", { current: "page" })).toEqual([]);
  });

  it("opens a module's section and highlights the page once the module status arrives after the first paint", () => {
    for (const [page, module, section, item] of [
      ["/transport/flota", "transport", "Transport", "Flotă"],
      ["/agricultura/parcele", "agricultura", "Agricultură", "Parcele"],
    ] as const) {
      path = page;
      modules = [];
      const { rerender, unmount } = render(<SideMenu />);
      expect(menu().queryByRole("button", { name: section })).toBeNull();
      modules = [module];
      rerender(<SideMenu />);
      expect(menu().getByRole("button", { name: section })).toHaveAttribute("aria-expanded", "true");
      expect(menu().getByRole("link", { name: item })).toHaveAttribute("aria-current", "page");
      unmount();
    }
  });

  it("keeps a section the user closed closed when another module arrives", async () => {
    const user = userEvent.setup();
    path = "/transport/flota";
    const { rerender } = render(<SideMenu />);
    await user.click(menu().getByRole("button", { name: "Transport" }));
    expect(menu().getByRole("button", { name: "Transport" })).toHaveAttribute("aria-expanded", "false");
    modules = ["transport", "agricultura"];
    rerender(<SideMenu />);
    expect(menu().getByRole("button", { name: "Transport" })).toHaveAttribute("aria-expanded", "false");
  });

  it("keeps one section open at a time and closes the open one on a second click", async () => {
    const user = userEvent.setup();
    render(<SideMenu />);
    await user.click(menu().getByRole("button", { name: "Vânzări" }));
    expect(menu().getByRole("link", { name: "Facturi" })).toBeInTheDocument();
    await user.click(menu().getByRole("button", { name: "Achiziții" }));
    expect(menu().queryByRole("link", { name: "Facturi" })).toBeNull();
    await user.click(menu().getByRole("button", { name: "Achiziții" }));
    expect(menu().queryByRole("link", { name: "Furnizori" })).toBeNull();
  });

  it("shows agriculture only while its module is on", () => {
    const { unmount } = render(<SideMenu />);
    expect(menu().queryByText("Agricultură")).toBeNull();
    unmount();
    modules = ["transport", "agricultura"];
    render(<SideMenu />);
    expect(menu().getByRole("button", { name: "Agricultură" })).toBeInTheDocument();
  });

  it("shows Admin to platform operators only", () => {
    const { unmount } = render(<SideMenu />);
    expect(menu().queryByRole("button", { name: "Admin" })).toBeNull();
    unmount();
    signIn(true);
    render(<SideMenu />);
    expect(menu().getByRole("button", { name: "Admin" })).toBeInTheDocument();
  });

  it("drops a section as soon as the settings page hides it", () => {
    render(<SideMenu />);
    expect(menu().getByRole("button", { name: "Stocuri" })).toBeInTheDocument();
    act(() => saveHiddenMenuLabels(["Stocuri", "Stocuri"]));
    expect(localStorage.getItem(HIDDEN_MENU_KEY)).toBe('["Stocuri"]');
    expect(menu().queryByRole("button", { name: "Stocuri" })).toBeNull();
  });

  it("names the selected company, or a stand-in without one", () => {
    const { unmount } = render(<SideMenu />);
    expect(menu().getByText("Demo SRL")).toBeInTheDocument();
    unmount();
    act(() => useAuthStore.setState({ selectedCompanyId: null }));
    render(<SideMenu />);
    expect(menu().getByText("Firma curentă")).toBeInTheDocument();
    expect(menu().getByText("F")).toBeInTheDocument();
  });
});
