import type { Metadata } from "next";
import { AppEntryRedirect } from "@/components/layout/app-entry-redirect";
import { LandingPage } from "@/components/landing/LandingPage";

export const metadata: Metadata = {
  title: "LOM — ERP & CRM pentru IMM-uri din România",
  robots: "index, follow",
};

// Fixed when the site is exported, so the footer shows the year of the build.
const BUILD_YEAR = new Date().getFullYear();

export default function Landing() {
  return (
    <>
      <AppEntryRedirect />
      <LandingPage buildYear={BUILD_YEAR} />
    </>
  );
}
