import type { Metadata, Viewport } from "next";
import type { ReactNode } from "react";
import { NativeChrome } from "@/components/layout/native-chrome";
import { Providers } from "./providers";
import "@fontsource-variable/inter";
import "@fontsource-variable/jetbrains-mono";
import "@fontsource/noto-emoji/400.css";
import "./globals.css";

export const metadata: Metadata = {
  title: "LOM",
};

export const viewport: Viewport = {
  width: "device-width",
  initialScale: 1,
  maximumScale: 1,
  viewportFit: "cover",
  userScalable: false,
};

export default function RootLayout({ children }: { children: ReactNode }) {
  return (
    <html lang="ro">
      <body className="bg-slate-50 text-slate-900 antialiased">
        <NativeChrome />
        <Providers>{children}</Providers>
      </body>
    </html>
  );
}
