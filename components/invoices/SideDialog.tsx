"use client";

import type { ReactNode } from "react";
import { PanelDialog } from "@/components/ui/panel-dialog";

/** A centred dialog with a title, an optional subtitle and a close cross. */
export function SideDialog({
  open,
  onClose,
  title,
  subtitle,
  wide = false,
  children,
}: {
  open: boolean;
  onClose: () => void;
  title: string;
  subtitle?: string;
  wide?: boolean;
  children: ReactNode;
}) {
  return (
    <PanelDialog open={open} onClose={onClose} title={title} description={subtitle} size={wide ? "lg" : "md"}>
      {children}
    </PanelDialog>
  );
}
