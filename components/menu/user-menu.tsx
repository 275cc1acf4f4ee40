"use client";

import { useState } from "react";
import { onDemand, useOnDemandOnceWanted } from "@/components/ui/on-demand";
import { UserMenuButton } from "./user-menu-button";

export const userMenuDropdown = onDemand(() => import("./user-menu-dropdown"));

/** The signed-in user's menu. Its button is there at once; the menu is fetched on the first press and opens then. */
export function UserMenu() {
  const [pressed, setPressed] = useState(false);
  const loaded = useOnDemandOnceWanted(userMenuDropdown, pressed);
  if (loaded) return <loaded.UserMenuDropdown initiallyOpen />;
  return (
    <UserMenuButton
      aria-haspopup="menu"
      aria-expanded={false}
      onPointerDown={(e) => {
        if (e.button === 0 && !e.ctrlKey) setPressed(true);
      }}
      onClick={() => setPressed(true)}
    />
  );
}
