import { FixedAssetsPage } from "@/components/assets/FixedAssetsPage";

export default function Page() {
  return <FixedAssetsPage />;
}
