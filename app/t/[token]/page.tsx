import { PassportPage } from "@/components/agriculture/PassportPage";

// Exported once under "_"; the local server serves it for every lot's link.
export function generateStaticParams() {
  return [{ token: "_" }];
}

export default function Page() {
  return <PassportPage />;
}
